#pragma once
// A full disk on demand, for the tests of the file writers: makes one step of
// every following write fail with "No space left on device" (None: no
// failure). PartialWrite writes half of the bytes first. The whole process
// sees it, as every engine sees a full disk.
//
// Shipped code has no switch for it: test programs link with the linker's
// --wrap for the system calls the writers make (cmake/Tests.cmake), and the
// wrappers in file_write_fault.cpp fail a step while it is chosen and pass
// every call through otherwise.
namespace ba::test {

enum class FileWriteFault { None, Create, PartialWrite, Flush, Close, Rename, FolderFlush };
void SetFileWriteFault(FileWriteFault fault);

}  // namespace ba::test
