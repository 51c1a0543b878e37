#pragma once

#include <string>
#include <vector>

// qv cloud --data DIR <command> …: the embedded cloud backend of a data folder, from outside.
//   signup EMAIL | signin EMAIL      password on standard input (one line)
//   signin --guest | whoami | signout
//   get PATH                          the document as JSON
//   set PATH JSON|- [--merge]         writes plain JSON fields
//   query COLLECTION [--where FIELD OP JSON]… [--order FIELD [asc|desc]]… [--limit N]
//   listen PATH [--count N] [--seconds S]   a document or collection; one JSON line per snapshot
//   put OBJECT FILE [--content-type TYPE]
//   url OBJECT                        the object's download address
//   serve [--seconds S]               serves download addresses (until killed, or S seconds)
// Calls run as the user signed in with qv (its own session, apart from the application's).
// args[0] is "cloud". Exit code 0 on success, 1 when the backend refuses, 2 for bad arguments.
int qvCloud(const std::vector<std::string>& args);
