// INI files: profile files of sections and "key=value" entries.
//
// Every TIniFile of the process that names the same file shares one image of
// it in memory, so what one object has written is read at once by another.
// The first write through an object writes the file at once; later writes
// are held in the image and written when the object is released or by
// UpdateFile(). A write goes out with every change held for the file; when
// the system refuses it, those changes are dropped and the image is again
// what the file holds. See README.md beside this file for the file format,
// where a bare file name is found, and how a file changed by another process
// is followed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes.h"

namespace lanx {

// A file that cannot be written ("Kann nicht nach %s schreiben"), or a key,
// value or section name that the file cannot hold.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

namespace detail {
struct IniImage;
}

// The directory in which a bare file name lies (see README.md); empty when
// no home directory is known.
std::string ProfileDirectory();

class TIniFile : public TObject {
    LANX_CLASS(TIniFile)
public:
    // Opens nothing and never fails; the file is created by the first write.
    explicit TIniFile(const std::string& fileName);
    // Writes what is pending; a refused write drops it and is not reported.
    ~TIniFile() override;

    // The name as given.
    const std::string& FileName() const { return FFileName; }

    // Reads never fail: a missing file, section or key gives the default.
    // A value is the text after the "=" with the blanks (space, tab) around
    // it removed and then one pair of matching quotes (" or ') around it
    // removed, cut to 255 characters.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def);
    // The value as ReadString gives it, read as TryProfileStrToInt reads it:
    // decimal with an optional sign, or hexadecimal after "0x" (either case);
    // the default for a missing key and for any other value ("$10", "abc").
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def);
    // An integer, any value other than 0 is true; the default otherwise.
    bool ReadBool(const std::string& section, const std::string& ident, bool def);

    // A value that would not read back as it is (blanks at an edge, or the
    // same quote character at both) is written between double quotes; every
    // other value as it stands.
    // Raise EIniFileException for a key, value or section name the file
    // cannot hold (nothing is written), and, on the first write through this
    // object, when the file cannot be written (the change is dropped).
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    // Appends the section's key names, in file order; the list is not cleared.
    void ReadSection(const std::string& section, TStrings& strings);
    // Appends the names of all sections, in file order.
    void ReadSections(TStrings& strings);
    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& ident);
    // Remove the key (every line of it) or the whole section, comments
    // inside it included; nothing happens when it is not there.
    void DeleteKey(const std::string& section, const std::string& ident);
    void EraseSection(const std::string& section);

    // Writes pending changes now; when the write is refused, raises
    // EIniFileException and drops them (the file stays as it was).
    void UpdateFile();

private:
    void Changed();

    std::string FFileName;
    std::shared_ptr<detail::IniImage> FImage;
    bool FWritten = false;  // a write through this object has reached the file
};

}  // namespace lanx
