#include "tests/data_framework/db/writer/unsynced_write_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

// A SQLite VFS over the default one that keeps every write in this process's memory until
// the file is synced. A process killed before a sync loses those writes, as a machine that
// loses power loses what the disk had not been told to keep; a sync (or a normal close)
// writes them through. Without it a killed process would keep its writes in the system's
// page cache, and a test could not tell a store that syncs from one that does not.

namespace testsupport {

namespace {

struct PendingWrite {
  sqlite3_int64 offset;
  std::string bytes;
};

struct BufferedFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, in the memory right after this struct
  std::vector<PendingWrite>* pending;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs bufferedVfs;

BufferedFile* self(sqlite3_file* file) { return reinterpret_cast<BufferedFile*>(file); }

int flush(BufferedFile* file) {
  for (const PendingWrite& write : *file->pending) {
    const int rc = file->real->pMethods->xWrite(file->real, write.bytes.data(),
                                                static_cast<int>(write.bytes.size()), write.offset);
    if (rc != SQLITE_OK) {
      return rc;
    }
  }
  file->pending->clear();
  return SQLITE_OK;
}

int fileSize(BufferedFile* file, sqlite3_int64* size) {
  const int rc = file->real->pMethods->xFileSize(file->real, size);
  if (rc != SQLITE_OK) {
    return rc;
  }
  for (const PendingWrite& write : *file->pending) {
    *size = std::max<sqlite3_int64>(*size,
                                    write.offset + static_cast<sqlite3_int64>(write.bytes.size()));
  }
  return SQLITE_OK;
}

int xClose(sqlite3_file* file) {
  BufferedFile* buffered = self(file);
  flush(buffered);  // a process that closes its files leaves their writes to the system
  const int rc = buffered->real->pMethods->xClose(buffered->real);
  delete buffered->pending;
  buffered->pending = nullptr;
  return rc;
}

int xRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  BufferedFile* buffered = self(file);
  std::memset(out, 0, static_cast<std::size_t>(amount));
  int rc = buffered->real->pMethods->xRead(buffered->real, out, amount, offset);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
    return rc;
  }
  auto* bytes = static_cast<char*>(out);
  for (const PendingWrite& write : *buffered->pending) {
    const sqlite3_int64 from = std::max(offset, write.offset);
    const sqlite3_int64 to = std::min<sqlite3_int64>(
        offset + amount, write.offset + static_cast<sqlite3_int64>(write.bytes.size()));
    if (from < to) {
      std::memcpy(bytes + (from - offset), write.bytes.data() + (from - write.offset),
                  static_cast<std::size_t>(to - from));
    }
  }
  sqlite3_int64 size = 0;
  rc = fileSize(buffered, &size);
  if (rc != SQLITE_OK) {
    return rc;
  }
  return offset + amount <= size ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}

int xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  self(file)->pending->push_back(
      {offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
  return SQLITE_OK;
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
  BufferedFile* buffered = self(file);
  const int rc = flush(buffered);
  return rc != SQLITE_OK ? rc : buffered->real->pMethods->xTruncate(buffered->real, size);
}

int xSync(sqlite3_file* file, int flags) {
  BufferedFile* buffered = self(file);
  const int rc = flush(buffered);
  return rc != SQLITE_OK ? rc : buffered->real->pMethods->xSync(buffered->real, flags);
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) { return fileSize(self(file), size); }

int xLock(sqlite3_file* file, int lock) {
  return self(file)->real->pMethods->xLock(self(file)->real, lock);
}
int xUnlock(sqlite3_file* file, int lock) {
  return self(file)->real->pMethods->xUnlock(self(file)->real, lock);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
  return self(file)->real->pMethods->xCheckReservedLock(self(file)->real, out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
  return self(file)->real->pMethods->xFileControl(self(file)->real, op, arg);
}
int xSectorSize(sqlite3_file* file) {
  return self(file)->real->pMethods->xSectorSize(self(file)->real);
}
int xDeviceCharacteristics(sqlite3_file* file) {
  return self(file)->real->pMethods->xDeviceCharacteristics(self(file)->real);
}
// The shared-memory index of the write-ahead log is no file content: it passes through.
int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return self(file)->real->pMethods->xShmMap(self(file)->real, page, size, extend, out);
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return self(file)->real->pMethods->xShmLock(self(file)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* file) { self(file)->real->pMethods->xShmBarrier(self(file)->real); }
int xShmUnmap(sqlite3_file* file, int deleteFlag) {
  return self(file)->real->pMethods->xShmUnmap(self(file)->real, deleteFlag);
}
// No memory-mapped reads: they would bypass the writes held here.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  BufferedFile* buffered = self(file);
  buffered->base.pMethods = nullptr;
  buffered->real = reinterpret_cast<sqlite3_file*>(buffered + 1);
  const int rc = realVfs->xOpen(realVfs, name, buffered->real, flags, outFlags);
  if (rc != SQLITE_OK || buffered->real->pMethods == nullptr) {
    return rc;
  }
  buffered->pending = new std::vector<PendingWrite>();
  buffered->base.pMethods = &kMethods;
  return SQLITE_OK;
}

}  // namespace

bool installUnsyncedWriteVfs() {
  if (realVfs != nullptr) {
    return true;
  }
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr) {
    return false;
  }
  bufferedVfs = *realVfs;
  bufferedVfs.szOsFile = static_cast<int>(sizeof(BufferedFile)) + realVfs->szOsFile;
  bufferedVfs.zName = "unsynced_writes_lost";
  bufferedVfs.pNext = nullptr;
  bufferedVfs.xOpen = xOpen;
  return sqlite3_vfs_register(&bufferedVfs, 1) == SQLITE_OK;
}

}  // namespace testsupport
