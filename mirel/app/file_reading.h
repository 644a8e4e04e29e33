#pragma once

#include <cstddef>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mirel {

/// Why a file was not read.
enum class FileReadError { none, folder, notRegular, tooLarge, unreadable };

/// The whole contents of a file, or why there are none (`reason` holds the system's words for
/// `unreadable`).
struct FileContents {
  QByteArray data;
  FileReadError error = FileReadError::none;
  QString reason;
};

/// Files larger than this are not read: documents and samples are far smaller, and reading a
/// file of many gigabytes at once would exhaust memory.
inline constexpr qint64 kFileSizeLimit = qint64{256} << 20;

/// Reads the regular file at `path` whole. Folders, devices and pipes (which might never end, or
/// never begin) and files over `limit` bytes are refused without reading.
[[nodiscard]] FileContents readRegularFile(const QString& path, qint64 limit = kFileSizeLimit);

/// What a file held, in brief: its size and a 64-bit digest of its bytes, enough to tell later in
/// the same run whether another program changed it (the digest is never stored, and is fast
/// enough for a file at the size limit). Times are not used: two writes within one tick of the
/// file system's clock leave the same time, and a file only touched has not changed.
struct FileStamp {
  qint64 size = -1;
  std::size_t digest = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// The stamp of a file holding `data`.
[[nodiscard]] FileStamp stampOf(QByteArrayView data);

/// How the file at a path stands against a stamp taken earlier.
enum class FileOnDisk { unchanged, changed, missing };

/// Compares the file at `path` with `stamp`. A file of another size is changed without being
/// read; one that can no longer be read, or is no longer a regular file, counts as changed.
[[nodiscard]] FileOnDisk compareWithFile(const QString& path, const FileStamp& stamp);

}  // namespace mirel
