/*
 * Reads a file whole under a size limit and reduces contents to a size and a hash. compareWithFile
 * checks existence and size cheaply, then rereads the file through readRegularFile and compares
 * the stamps.
 */
#include "mirel/app/file_reading.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mirel {

FileContents readRegularFile(const QString& path, qint64 limit) {
  const QFileInfo info(path);
  // These checks come before opening, so folders and special files are never opened.
  if (info.isDir()) return {{}, FileReadError::folder, {}};
  if (info.exists() && !info.isFile()) return {{}, FileReadError::notRegular, {}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, FileReadError::unreadable, file.errorString()};
  // The size is asked of the open file, so that a file replaced meanwhile cannot slip past.
  if (file.size() > limit) return {{}, FileReadError::tooLarge, {}};
  // Asking for one byte past the limit catches a file that grew after the size check. For example,
  // with a limit of 10, reading 11 bytes gives tooLarge.
  QByteArray data = file.read(limit + 1);
  if (file.error() != QFileDevice::NoError) {
    return {{}, FileReadError::unreadable, file.errorString()};
  }
  if (data.size() > limit) return {{}, FileReadError::tooLarge, {}};
  return {std::move(data), FileReadError::none, {}};
}

FileStamp stampOf(QByteArrayView data) { return {data.size(), qHash(data, 0)}; }

FileOnDisk compareWithFile(const QString& path, const FileStamp& stamp) {
  const QFileInfo info(path);
  // A dangling link does not exist but is a link, so it goes on to the read, fails, and counts as
  // changed.
  if (!info.exists() && !info.isSymLink()) return FileOnDisk::missing;
  if (info.isFile() && info.size() != stamp.size) return FileOnDisk::changed;
  const FileContents contents = readRegularFile(path);
  if (contents.error != FileReadError::none) return FileOnDisk::changed;
  return stampOf(contents.data) == stamp ? FileOnDisk::unchanged : FileOnDisk::changed;
}

}  // namespace mirel
