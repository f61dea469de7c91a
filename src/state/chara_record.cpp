#include "state/chara_record.h"

namespace zk {

// Out of line so the checked subscript stays small where the table is read.
void CharaTable::ThrowSubscript() { throw GameError("Subscript out of range"); }

}  // namespace zk
