// Writing a file whole: the new bytes go into a temporary file beside the named one, are flushed
// to the disk, and only then take the name. A file that cannot be written whole is left as it
// was, and no partial file stays behind.
#pragma once

#include "platform/cfile.h"
#include "platform/wintypes.h"

#include <string_view>

namespace platform {

// Makes the named file (a name as CFile takes it) hold exactly these bytes, creating it if it
// does not exist; a link is followed to the file it names. An existing file keeps its
// permissions, and one that may not be written is refused. Throws a CFileException* with the
// cause and the file's name (a full disk: diskFull) when anything fails; the file is then byte
// for byte as it was and the temporary file is removed.
void WriteWholeFile(LPCTSTR fileName, std::string_view bytes);

}  // namespace platform
