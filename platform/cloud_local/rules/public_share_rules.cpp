// Public share links are made and read only through the server's functions.
#include "cloud_local/rules/library_rule_set.h"

namespace quorvel::cloud_local::library_rules {

bool publicShareRule(const RuleContext&) { return false; }

}  // namespace quorvel::cloud_local::library_rules
