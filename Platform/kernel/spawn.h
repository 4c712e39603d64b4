// Starting programs directly, never through a shell, for CreateProcessA and
// ShellExecuteA, and collecting the children once nobody waits for them; what
// a program file stands for on Linux, for them and the shell links.
// One thread starts and releases children.
#pragma once

#include "Platform/private.h"

#include <sys/types.h>

#include <string>
#include <vector>

// The native absolute path of a name that exists, found as reads find names
// (kernel/fs_path.h); "" when it does not exist. A child may start in
// another folder, so the program and files it is given are named this way.
std::string plat_ExistingPath(const char* name);

// What a file is to start: the system runs a native program (an ELF binary
// or a "#!" script with an execute bit) by itself; a Windows program (a file
// starting with "MZ") runs through Wine; anything else is a document.
enum class platProgram { Missing, Document, Native, Windows };

// Finds the program that name (Windows-style, relative to the current folder,
// found as reads find names) stands for, and sets path to its native absolute
// path ("" when Missing). Only a regular file is a program; its kind is read
// from its first bytes, never waiting for a pipe. An "X.exe" that is missing
// or no regular file (a folder, a link that leads nowhere) stands for a
// native "X" beside it, so a game shipped for Linux keeps the name its setup
// script uses. Anything else that is there is a Document.
platProgram plat_FindProgram(const char* name, std::string& path);

// Whether name says it is a program, as the shell's "open" tells programs
// from documents: by its ending, ".exe" in any case.
bool plat_IsProgramName(const char* name);

// Whether a program of this kind can start here: a native one, or a Windows
// one when Wine is on the PATH.
bool plat_CanStart(platProgram kind);

// The command that starts what plat_FindProgram found; its arguments follow.
// A native program: {path}. A Windows program: {wine, path} with the wine
// found on the PATH; without Wine the user is told so in a message box and
// the command is empty, as it is for a document or a missing file.
std::vector<std::string> plat_ProgramCommand(platProgram kind, const std::string& path);

// Starts program (a native path, or with search a bare name looked for on
// the PATH) with argv in folder (a native path; "" keeps the current folder),
// with the caller's environment and standard handles and no other open file,
// signals at their defaults and none blocked. The child's pid, or -1 with
// errno set when it could not be started (no such program or folder, not
// executable, ...).
pid_t plat_Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& folder,
                 bool search = false);
// Nobody will wait for the child: it is collected now if it has ended, else
// by a later plat_Spawn or plat_ReleaseChild once it has.
void plat_ReleaseChild(pid_t pid);
