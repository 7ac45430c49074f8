// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files a save makes besides its target: the temporary that is renamed
// over the target, and the copy of the new picture that a save in place
// keeps until the target is whole. Both are named after the target, so a
// user can tell what they are and a later save can find them.

#include <sys/types.h>

#include <string>

namespace pictures::saving {

std::string folderOf(const std::string& path);

// ".NAME.huabu-save-PID-N" in `folder`, NAME the target's file name: made
// new (never an existing file), with `mode` under the umask, and locked for
// as long as the descriptor is open, which tells a later save it is in use.
// -1 when the folder takes no file.
int createTemporary(const std::string& folder, const std::string& target, mode_t mode, std::string& name);

// Removes the temporaries for `target` in `folder` that saves ended by a
// kill or a crash left. One is taken as left over only when both hold: the
// process its name gives is not running, and no process holds the lock its
// writer takes (a lock goes with its process, however that ends). Files of
// other users and anything that is not a plain file are left alone.
void removeStaleTemporaries(const std::string& folder, const std::string& target);

// The folder for copies of pictures saved in place when the target's folder
// takes no file: $XDG_CACHE_HOME/huabu, else ~/.cache/huabu, made when
// missing. Empty when there is none.
std::string cacheFolder();

// Gives the finished temporary the copy's name in `folder`,
// "NAME.huabu-saving.EXT" (EXT the target's extension, so the program opens
// it as it would the target), or "NAME.huabu-saving-2.EXT" and so on when an
// earlier copy is there: an earlier copy is never replaced. The copy's path,
// or empty when it could not be named.
std::string nameCopy(const std::string& temporary, const std::string& folder, const std::string& target);

}  // namespace pictures::saving
