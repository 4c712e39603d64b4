// The commands of the pak tool. Each returns the process exit status and
// writes its errors to standard error as "pak: ..." lines.
#pragma once

#include <string>

// Packs every regular file under folder into a new PAK archive, each member
// named by its path under the folder in lower case with '\' between folders,
// and compressed when that makes it smaller. Links are skipped, with a
// warning.
int PakCreate(const char* archive, const char* folder, const char* password);
// Lists the members of a PAK or ZIP archive: length and name, one a line,
// control characters in names shown as \xNN.
int PakList(const char* archive, const char* password);
// Writes every member of a PAK or ZIP archive below folder, each by its own
// entry, without following any link (tools/pak/pak_output.h). Refused, with
// failure status: a member whose name would lead outside the folder or holds
// control characters, a file whose name an earlier one has apart from case,
// and a member whose data is damaged (nothing is written for it).
int PakExtract(const char* archive, const char* folder, const char* password);

// Writes "pak: message" to standard error and gives the failure status.
int PakError(const std::string& message);
