#pragma once

namespace testsupport {

// Makes every SQLite file this process opens from now on keep its writes in memory until it
// is synced: a process killed before the sync loses them, as after a power cut. Returns
// false when SQLite has no default file system to wrap.
bool installUnsyncedWriteVfs();

}  // namespace testsupport
