/*
 * The headless presenter's event step delivers nothing: there is no window.
 */
#include "platform/headless/headless.h"

namespace zk {

void HeadlessPresenter::ProcessEvents(Game&) {}

}  // namespace zk
