// The player's own files in the data folder (the save, the log, the lock): created for the user alone
// (files 0600, folders 0700, whatever the umask), and used only when they are regular files, so that a
// named pipe or a device in their place can neither hang the game nor swallow what it writes.
//
//   std::error_code ec = rb::CreatePrivateDirectories(dir);
//   int fd = rb::OpenPrivateFile(dir / "rambash.log", O_WRONLY | O_APPEND | O_CREAT, ec);  // -1 and ec
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace rb {

// Creates the folder and any missing parents, each for the user alone; folders that exist keep
// their permissions. Fails when a part of the path is not a folder.
std::error_code CreatePrivateDirectories(const std::filesystem::path& dir);

// Opens the file with these open(2) flags (O_CREAT makes it 0600) and O_CLOEXEC, without ever waiting
// on a pipe; returns the descriptor, or -1 with the reason. Anything but a regular file (after
// following symbolic links) is refused with std::errc::invalid_argument.
int OpenPrivateFile(const std::filesystem::path& file, int flags, std::error_code& ec);

// What stands at the path when it is neither absent nor a regular file ("a named pipe", "a folder",
// "a device", ...); empty otherwise. Symbolic links are followed.
std::string SpecialFileKind(const std::filesystem::path& file);

}  // namespace rb
