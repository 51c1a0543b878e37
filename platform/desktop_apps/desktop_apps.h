#pragma once

// Freedesktop application lookups for opening files on Linux desktops: which application opens a
// MIME type by default, which others can, and the command line that opens a file with one.
#include "desktop_apps/application.h"
#include "desktop_apps/application_directory.h"
#include "desktop_apps/desktop_entry.h"
#include "desktop_apps/exec_command.h"
#include "desktop_apps/key_file.h"
#include "desktop_apps/mime_apps_list.h"
#include "desktop_apps/mime_associations.h"
#include "desktop_apps/xdg_directories.h"
