#include "desktop_apps/exec_command.h"

#include <gtest/gtest.h>

namespace quorvel::desktop_apps {
namespace {

using Args = std::vector<std::string>;

constexpr const char* kPath = "/home/u/My File.txt";
constexpr const char* kUri = "file:///home/u/My%20File.txt";

TEST(ExecCommand, ExpandsValidCommandLines) {
    const ExecContext context{"editor-icon", "Editor", "/apps/editor.desktop"};
    struct Row {
        const char* name;
        const char* exec;
        Args expected;
    };
    const Row rows[] = {
        {"%f", "editor %f", {"editor", kPath}},
        {"%F", "editor --new %F", {"editor", "--new", kPath}},
        {"%u", "editor %u", {"editor", kUri}},
        {"%U", "editor %U --x", {"editor", kUri, "--x"}},
        {"no file code appends the path", "editor --flag", {"editor", "--flag", kPath}},
        {"program only", "editor", {"editor", kPath}},
        {"%% is a percent sign", "printf 100%% %f", {"printf", "100%", kPath}},
        {"%% is not a file code", "printf %%f", {"printf", "%f", kPath}},
        {"code inside an argument", "editor --file=%f", {"editor", "--file=/home/u/My File.txt"}},
        {"code inside quotes", "editor \"%f\"", {"editor", kPath}},
        {"quoted program with spaces", "\"/opt/My App/run\" %f", {"/opt/My App/run", kPath}},
        {"quote escapes", R"(sh -c "a\"b\$c\`d\\e" %f)", {"sh", "-c", "a\"b$c`d\\e", kPath}},
        {"other backslash kept in quotes", R"(app "a\nb")", {"app", R"(a\nb)", kPath}},
        {"reserved characters fine in quotes", R"x(app "it's <a|b> ~;#*?()")x",
         {"app", "it's <a|b> ~;#*?()", kPath}},
        {"empty quoted argument kept", "app \"\" %f", {"app", "", kPath}},
        {"repeated spaces", "  app   %f   ", {"app", kPath}},
        {"deprecated codes removed",
         "app %d %D %n %N %v %m %f",
         {"app", kPath}},
        {"deprecated code inside argument", "app -x%d %f", {"app", "-x", kPath}},
        {"%i gives two arguments", "app %i %f", {"app", "--icon", "editor-icon", kPath}},
        {"%c and %k", "app --name %c --from %k %f",
         {"app", "--name", "Editor", "--from", "/apps/editor.desktop", kPath}},
        {"equals sign is not reserved", "env A=1 app %f", {"env", "A=1", "app", kPath}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(isValidExec(row.exec));
        const auto argv = expandExec(row.exec, kPath, context);
        ASSERT_TRUE(argv);
        EXPECT_EQ(*argv, row.expected);
    }
}

TEST(ExecCommand, RejectsInvalidCommandLines) {
    const std::pair<const char*, const char*> rows[] = {
        {"empty", ""},
        {"spaces only", "   "},
        {"unbalanced quote", "app \"abc %f"},
        {"escaped closing quote", R"(app "abc\")"},
        {"quote inside an argument", "app --x=\"a b\""},
        {"text after closing quote", "app \"a\"b"},
        {"unescaped dollar in quotes", "app \"$HOME\""},
        {"unescaped backtick in quotes", "app \"`id`\""},
        {"pipe", "app a|b"},
        {"tilde", "app ~/x"},
        {"dollar", "app $HOME"},
        {"single quote", "app 'a b'"},
        {"semicolon", "app; rm x"},
        {"backslash", R"(app a\ b)"},
        {"tab", "app\t%f"},
        {"glob", "app *.txt"},
        {"redirect", "app >out"},
        {"unknown field code", "app %x"},
        {"lone percent", "app 100%"},
        {"two file codes", "app %f %u"},
        {"two file codes in one argument", "app %f%F"},
        {"field code as program", "%f"},
        {"empty program", "\"\" %f"},
    };
    for (const auto& [name, exec] : rows) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isValidExec(exec));
        EXPECT_FALSE(expandExec(exec, kPath));
    }
}

TEST(ExecCommand, EdgeCasesOfTheFileAndContext) {
    // The path is substituted once, never scanned for codes itself.
    EXPECT_EQ(expandExec("app %f", "/tmp/100%f.txt"), (Args{"app", "/tmp/100%f.txt"}));
    EXPECT_EQ(expandExec("app %u", "/tmp/100%f.txt"), (Args{"app", "file:///tmp/100%25f.txt"}));
    // Without an icon %i disappears; %k without a location drops its argument.
    EXPECT_EQ(expandExec("app %i %k %f", "/a"), (Args{"app", "/a"}));
    // Only absolute paths are accepted.
    EXPECT_FALSE(expandExec("app %f", "relative/file"));
    EXPECT_FALSE(expandExec("app %f", ""));
}

TEST(ExecCommand, FileUriEncodesEverythingButUnreservedBytes) {
    EXPECT_EQ(fileUri("/a b/c#d?e%f"), "file:///a%20b/c%23d%3Fe%25f");
    EXPECT_EQ(fileUri("/caf\xC3\xA9/A-z_0.9~"), "file:///caf%C3%A9/A-z_0.9~");
}

}  // namespace
}  // namespace quorvel::desktop_apps
