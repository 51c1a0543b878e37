#include "core/file_marks/program_file_name.h"

#include <algorithm>
#include <string>

#include "text/ascii_case.h"

namespace quorvel::file_marks {

const std::array<std::string_view, 123> kProgramExtensions = {
    "exe",          "com",        "scr",        "msi",          "msp",         "mst",        "msix",
    "msixbundle",   "appx",       "appxbundle", "appinstaller", "cpl",         "pif",        "dll",
    "sys",          "drv",        "ocx",        "gadget",       "application", "xbap",       "msc",
    "diagcab",      "cab",        "appref-ms",  "bat",          "cmd",         "ps1",        "psm1",
    "psd1",         "ps1xml",     "psc1",       "vb",           "vbs",         "vbe",        "js",
    "jse",          "wsf",        "wsc",        "wsh",          "ws",          "hta",        "lnk",
    "url",          "scf",        "inf",        "reg",          "chm",         "settingcontent-ms",
    "library-ms",   "search-ms",  "msh",        "msh1",         "msh2",        "mshxml",     "msh1xml",
    "msh2xml",      "website",    "rdp",        "theme",        "themepack",   "mht",        "mhtml",
    "xll",          "xlam",       "ppam",       "iqy",          "slk",         "mdb",        "accde",
    "ade",          "adp",        "iso",        "img",          "vhd",         "vhdx",       "cer",
    "crt",          "p7b",        "jar",        "jnlp",         "py",          "pyw",        "pyc",
    "pyz",          "pyzw",       "pl",         "rb",           "php",         "app",        "command",
    "tool",         "pkg",        "mpkg",       "dmg",          "workflow",    "terminal",   "scpt",
    "scptd",        "applescript", "webloc",    "fileloc",      "inetloc",     "mobileconfig", "prefpane",
    "saver",        "kext",       "action",     "sh",           "bash",        "zsh",        "csh",
    "ksh",          "run",        "bin",        "desktop",      "appimage",    "deb",        "rpm",
    "snap",         "flatpak",    "flatpakref", "elf",          "out",
};

bool isProgramFileName(std::string_view nameOrPath) {
    std::string_view name = nameOrPath;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        name.remove_suffix(1);
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string extension = text::asciiLower(name.substr(dot + 1));
    return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) != kProgramExtensions.end();
}

}  // namespace quorvel::file_marks
