/*
 * Wraps SQLite's default file system in one that can make chosen calls fail. SQLite enters through
 * the vfs functions; an opened file then carries kMethods, whose functions ask verdict() whether
 * to fail and otherwise forward to the real file. The test side (fail, failAtRandom, heal,
 * failures) and verdict() meet in a single State guarded by its mutex. install() has to come
 * before any connection that should be affected. Calls without a Call value, such as close and
 * unlock, are forwarded unconditionally.
 */
#include "test_support/faulty_vfs.h"

#include <sqlite3.h>

#include <array>
#include <mutex>
#include <random>

namespace faulty_vfs {
namespace {

// Relies on kDelete being the last enumerator: 9 + 1 gives 10 kinds. The arrays of this size are
// indexed by Call, so kRandomErrors must list its errors in the enum's order.
constexpr std::size_t kCalls = static_cast<std::size_t>(Call::kDelete) + 1;

// The error each kind of call reports when failed at random.
constexpr std::array<int, kCalls> kRandomErrors = {
    SQLITE_CANTOPEN,       SQLITE_IOERR_READ,  SQLITE_FULL, SQLITE_IOERR_FSYNC,
    SQLITE_IOERR_TRUNCATE, SQLITE_IOERR_FSTAT, SQLITE_BUSY, SQLITE_IOERR_SHMSIZE,
    SQLITE_IOERR_ACCESS,   SQLITE_IOERR_DELETE};

// The skipped calls are used up before the failing ones. With skip 1 and count 2, the first call
// succeeds, the second and third fail, and later ones succeed.
struct Planned {
  int error = SQLITE_OK;
  int skip = 0;
  int count = 0;
};

struct State {
  std::mutex mutex;
  sqlite3_vfs* real = nullptr;
  std::array<Planned, kCalls> planned{};
  bool random = false;
  std::mt19937 draw;
  // Both this and longestRun are upper bounds of a distribution starting at 1, so they must be at
  // least 1 once random is set.
  int oneIn = 0;
  int longestRun = 0;
  int runLeft = 0;  // Failed calls left in the current random run.
  long failed = 0;
};

State& state() {
  static State s;
  return s;
}

// SQLITE_OK, or the error this call is to fail with.
int verdict(Call call) {
  // The lock covers the decision only; the caller forwards to the real file after it is released.
  State& s = state();
  const std::lock_guard guard(s.mutex);
  const auto index = static_cast<std::size_t>(call);
  int error = SQLITE_OK;
  // Random mode takes precedence: while it is on, the planned failures are neither applied nor
  // used up.
  if (s.random) {
    // A new run is drawn only when the last one has ended, so runs do not overlap. If the run
    // length comes out as 2, this call and the next one fail, whatever their kinds, and the third
    // call draws again.
    if (s.runLeft == 0 && std::uniform_int_distribution<int>(1, s.oneIn)(s.draw) == 1) {
      s.runLeft = std::uniform_int_distribution<int>(1, s.longestRun)(s.draw);
    }
    if (s.runLeft > 0) {
      --s.runLeft;
      error = kRandomErrors[index];
    }
  } else if (Planned& plan = s.planned[index]; plan.count > 0) {
    if (plan.skip > 0) {
      --plan.skip;
    } else {
      --plan.count;
      error = plan.error;
    }
  }
  if (error != SQLITE_OK) {
    ++s.failed;
  }
  return error;
}

// SQLite allocates this and handles it as a sqlite3_file, so base must stay the first member for
// the casts to work. The real file's own structure lies directly behind it in the same allocation,
// and real points there.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
// Requires the real file to have its method table, which vfsOpen ensures by publishing kMethods
// only in that case.
const sqlite3_io_methods& methods(sqlite3_file* file) { return *real(file)->pMethods; }

int fileClose(sqlite3_file* f) { return methods(f).xClose(real(f)); }
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  if (const int error = verdict(Call::kRead)) {
    return error;
  }
  return methods(f).xRead(real(f), data, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (const int error = verdict(Call::kWrite)) {
    return error;
  }
  return methods(f).xWrite(real(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int error = verdict(Call::kTruncate)) {
    return error;
  }
  return methods(f).xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
  if (const int error = verdict(Call::kSync)) {
    return error;
  }
  return methods(f).xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (const int error = verdict(Call::kFileSize)) {
    return error;
  }
  return methods(f).xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
  if (const int error = verdict(Call::kLock)) {
    return error;
  }
  return methods(f).xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) { return methods(f).xUnlock(real(f), level); }
int fileCheckReserved(sqlite3_file* f, int* out) {
  return methods(f).xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return methods(f).xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return methods(f).xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return methods(f).xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (const int error = verdict(Call::kShmMap)) {
    return error;
  }
  return methods(f).xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return methods(f).xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { methods(f).xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  return methods(f).xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return methods(f).xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return methods(f).xUnfetch(real(f), offset, page);
}

// The entries are positional. Version 3 tells SQLite that the table goes on past the shared-memory
// calls to xFetch and xUnfetch.
constexpr sqlite3_io_methods kMethods = {
    3,          fileClose,  fileRead,    fileWrite,         fileTruncate, fileSync,
    fileSize,   fileLock,   fileUnlock,  fileCheckReserved, fileControl,  fileSectorSize,
    fileDevice, fileShmMap, fileShmLock, fileShmBarrier,    fileShmUnmap, fileFetch,
    fileUnfetch};

// Forwarded calls pass this object, not the shim, because the real functions may read their own
// data from it. It is read without the lock, as install() sets it once, before registering the
// shim.
sqlite3_vfs* realVfs() { return state().real; }

int vfsOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<File*>(file);
  // SQLite closes a file after a failed open if its pMethods is set. Clearing it first keeps
  // fileClose from running on a real file that was never opened.
  shim->base.pMethods = nullptr;
  if (const int error = verdict(Call::kOpen)) {
    return error;
  }
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  const int rc = realVfs()->xOpen(realVfs(), name, shim->real, flags, outFlags);
  // Tests the real method table rather than rc: a failed open may still set it, and then SQLite
  // must call xClose so that the real file is closed too.
  if (shim->real->pMethods != nullptr) {
    shim->base.pMethods = &kMethods;
  }
  return rc;
}
int vfsDelete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir) {
  if (const int error = verdict(Call::kDelete)) {
    return error;
  }
  return realVfs()->xDelete(realVfs(), name, syncDir);
}
int vfsAccess(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* out) {
  if (const int error = verdict(Call::kAccess)) {
    return error;
  }
  return realVfs()->xAccess(realVfs(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
  return realVfs()->xFullPathname(realVfs(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* /*vfs*/, const char* name) {
  return realVfs()->xDlOpen(realVfs(), name);
}
void vfsDlError(sqlite3_vfs* /*vfs*/, int size, char* out) {
  realVfs()->xDlError(realVfs(), size, out);
}
void (*vfsDlSym(sqlite3_vfs* /*vfs*/, void* handle, const char* symbol))() {
  return realVfs()->xDlSym(realVfs(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* /*vfs*/, void* handle) { realVfs()->xDlClose(realVfs(), handle); }
int vfsRandomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
  return realVfs()->xRandomness(realVfs(), size, out);
}
int vfsSleep(sqlite3_vfs* /*vfs*/, int micros) { return realVfs()->xSleep(realVfs(), micros); }
int vfsCurrentTime(sqlite3_vfs* /*vfs*/, double* out) {
  return realVfs()->xCurrentTime(realVfs(), out);
}
int vfsGetLastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
  return realVfs()->xGetLastError(realVfs(), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* out) {
  return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

}  // namespace

void install() {
  State& s = state();
  const std::lock_guard guard(s.mutex);
  // A second pass would find the shim itself as the default and make it forward to itself without
  // end.
  if (s.real != nullptr) {
    return;
  }
  s.real = sqlite3_vfs_find(nullptr);
  // Static because SQLite keeps the pointer after registration. The file size covers both
  // structures: with a 16-byte File and a real size of 120, SQLite allocates 136. Version 2 ends
  // at xCurrentTimeInt64, so the three system-call entries after it stay null.
  static sqlite3_vfs vfs = {
      2,
      static_cast<int>(sizeof(File)) + s.real->szOsFile,
      s.real->mxPathname,
      nullptr,
      "faulty",
      nullptr,
      vfsOpen,
      vfsDelete,
      vfsAccess,
      vfsFullPathname,
      vfsDlOpen,
      vfsDlError,
      vfsDlSym,
      vfsDlClose,
      vfsRandomness,
      vfsSleep,
      vfsCurrentTime,
      vfsGetLastError,
      vfsCurrentTimeInt64,
      nullptr,
      nullptr,
      nullptr,
  };
  // The 1 makes it the default, so connections that name no file system use it.
  sqlite3_vfs_register(&vfs, 1);
}

// Each kind of call holds one plan, so a second request for the same kind replaces the first,
// including what was left of it.
void fail(Call call, int error, int count, int skip) {
  State& s = state();
  const std::lock_guard guard(s.mutex);
  // Planned takes skip before count, the reverse of the parameters.
  s.planned[static_cast<std::size_t>(call)] = Planned{error, skip, count};
}

// Drops both the plans and the random mode, but keeps the failure total.
void heal() {
  State& s = state();
  const std::lock_guard guard(s.mutex);
  s.planned = {};
  s.random = false;
  s.runLeft = 0;
}

// The same seed replays the same failures only if SQLite makes the same sequence of calls. A run
// left over from earlier settings is cut off.
void failAtRandom(std::uint32_t seed, int oneIn, int longestRun) {
  State& s = state();
  const std::lock_guard guard(s.mutex);
  s.random = true;
  s.draw.seed(seed);
  s.oneIn = oneIn;
  s.longestRun = longestRun;
  s.runLeft = 0;
}

// The total is never reset, so a test that wants its own count compares two readings.
long failures() {
  State& s = state();
  const std::lock_guard guard(s.mutex);
  return s.failed;
}

}  // namespace faulty_vfs
