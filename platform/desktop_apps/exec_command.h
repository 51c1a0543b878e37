#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::desktop_apps {

// What the %i, %c and %k field codes expand to.
struct ExecContext {
    std::string icon;                 // %i -> "--icon" <icon>; dropped when empty
    std::string name;                 // %c, the translated Name
    std::string desktopFileLocation;  // %k
};

// Turns an Exec value (string escapes already undone) and one file into an argument vector for
// starting the program directly, without a shell:
// - arguments are separated by spaces; an argument may be double-quoted as a whole, and inside the
//   quotes \" \` \$ \\ stand for the character (another backslash stays a backslash);
// - %f %F is the path, %u %U its file:// URI, %% a literal '%', %c %k %i as in ExecContext;
//   deprecated codes (%d %D %n %N %v %m) are removed. An unquoted argument that expands to nothing
//   is dropped. Codes are expanded inside quotes too, and once only: the path is never rescanned.
// - Without any of %f %F %u %U the path is appended as the last argument. The format leaves that
//   case open; appending is what desktops commonly do, and opening a file is the only use here.
// Nothing when the Exec is invalid (see isValidExec) or filePath is not absolute.
std::optional<std::vector<std::string>> expandExec(std::string_view exec, std::string_view filePath,
                                                   const ExecContext& context = {});

// Invalid: empty; an unbalanced quote; a quote that does not span its whole argument; an unescaped
// $ or ` inside quotes; a reserved character outside quotes (tab, newline, ' \ > < ~ | & ; $ * ?
// # ( ) `); an unknown field code or a lone '%'; more than one of %f %F %u %U; a field code in
// the program name.
bool isValidExec(std::string_view exec);

// "file://" plus the path with every byte except A-Z a-z 0-9 - . _ ~ / percent-encoded.
std::string fileUri(std::string_view absolutePath);

}  // namespace quorvel::desktop_apps
