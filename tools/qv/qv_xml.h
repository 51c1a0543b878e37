#pragma once

#include <string>
#include <vector>

// qv xml roundtrip FILE|- : reads the XML into a document and prints it as the writer writes it.
// qv xml stats FILE|-     : element, attribute and text node counts and the maximum element depth,
//                           from one pass of the pull reader.
// args[0] is "xml". Exit code 0 when answered, 1 when the input does not read, 2 for bad arguments.
int qvXml(const std::vector<std::string>& args);
