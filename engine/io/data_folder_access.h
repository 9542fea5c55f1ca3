#pragma once
// Who may write a data folder. Every process that writes one holds its
// writer lock, an advisory lock (flock) on "buffarena.lock" in the folder,
// for the rest of its life; a second game or tool finds it taken and leaves
// the folder alone. Inspection commands make the folder read-only instead:
// they neither lock, nor create, nor change anything in it.
//
// Process-wide on purpose: a flock belongs to an open file of the process,
// and a second open of the same lock file, even in this process, would be
// refused it.
#include <filesystem>
#include <string>

#include "engine/io/file_write.h"

namespace eng::DataFolderAccess {

inline constexpr const char* kLockFileName = "buffarena.lock";

// Takes the writer lock of folder (creating the folder and its lock file if
// need be) and keeps it until the process ends; true at once when this
// process holds it already. The first time, removes temporary files that a
// writer which died mid-write left behind: a live writer holds the lock, so
// none of them can be in use. False, with the reason in *message, when the
// lock cannot be had; when another process holds it, the folder stays
// read-only for this process from then on, even after the other one quits
// (what this process read from it may be out of date by then).
bool Lock(const std::filesystem::path& folder, std::string* message = nullptr);
// Lock of the data folder in use.
bool Lock(std::string* message = nullptr);
// Gives the lock of folder up before the process ends, for a scratch folder
// that is about to be removed (a process that plays thousands of runs, each
// in a folder of its own, would otherwise keep a file open for each).
void Release(const std::filesystem::path& folder);

// True when this process may write the data folder in use now: it is not
// read-only and the writer lock is held (taken here when a writer first
// asks). A refusal here is logged once per folder (Lock itself logs nothing:
// its caller says what it does about it).
bool CanWrite();
// How files of the data folder in use are written: flushed to disk, unless
// its runner marked it a throwaway folder (engine/core/data_folder.h).
FileFlush Flush();

// True when another process holds the data folder in use (Lock was refused).
bool HeldElsewhere();

// Inspection: no writes, no lock, no folder created, for the rest of the run.
void SetReadOnly(bool on);
bool ReadOnly();

// Writers count every write of a file in a data folder that failed (a full
// disk, a folder that cannot be written), so that a command can exit 1.
void NoteWriteFailure();
int WriteFailures();

}  // namespace eng::DataFolderAccess
