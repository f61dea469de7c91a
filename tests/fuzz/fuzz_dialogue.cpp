// The dialogue source: any text is parsed or refused with a line number; what
// parses can be turned into the header and fill the placeholders of a script.
#include <string>

#include "dialogue_source.h"
#include "fuzz_target.h"

ZK_FUZZ_TARGET(dialogue) {
  const std::string_view text = zk::fuzz::Text(data, size);
  const zk::dialogue::ParseResult parsed = zk::dialogue::ParseDialogueSource(text);
  if (!parsed.error.empty()) {
    zk::fuzz::Check(parsed.error.rfind("line ", 0) == 0, "an error names its line");
    return 0;
  }
  for (const auto& d : parsed.dialogues) {
    zk::fuzz::Check(!zk::dialogue::ConstantName(d.name).empty(), "every dialogue has a constant name");
    (void)zk::dialogue::RunnerText(d);
  }
  (void)zk::dialogue::GenerateHeader(parsed.dialogues);
  // The same text as a stage script with placeholders.
  std::string error;
  (void)zk::dialogue::FillPlaceholders(text, parsed.dialogues, error);
  return 0;
}
