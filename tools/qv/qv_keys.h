#pragma once

#include <string>
#include <vector>

// qv keys seal|open --key HEX TEXT|-   and   qv keys blind --key HEX WORD : the sealed text form
// and blind tokens, as pure functions of a key given in hexadecimal (64 digits). args[0] is
// "keys". Exit code 0 when answered, 1 when a text does not open, 2 for bad arguments.
int qvKeys(const std::vector<std::string>& args);
