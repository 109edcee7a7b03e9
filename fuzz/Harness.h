// Fuzz harnesses: each runs one input through a reader of the platform or
// of the component and checks what must hold whatever the input holds. A
// broken rule raises THarnessFailure; the libFuzzer driver (FuzzMain.cpp)
// turns it into a crash, the replay test (test_fuzz_replay) into a failed
// case. Errors that the reader documents are outcomes, not failures.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lanx::fuzz {

struct THarnessFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises THarnessFailure with the text.
[[noreturn]] void Broken(const std::string& what);

// With LANX_FUZZ_VERBOSE set, tells on stderr how an input ended (for
// choosing seed inputs); silent otherwise.
void Outcome(const std::string& what);

// The process's scratch directory (on a memory file system where there is
// one), removed when the process ends. Its first use also points the INI
// profile directory and the alias file into it, so that nothing an input
// names reaches the user's own files.
const std::string& ScratchDir();
// The alias file that the data-access layer reads, in the scratch
// directory; it does not exist until a harness writes it.
std::string AliasFile();

// A file's bytes; raises THarnessFailure when it cannot be read or written.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// Reads the input as an INI file, writes one key (and a second one through
// the same object), reads the file back: every other entry is still there
// with its value and every other line of the file stands byte for byte;
// the written ones read back exactly (blanks and quotes at a value's edges
// included), through the object that wrote them and through a new one; and
// a value reads as an integer only when it writes that integer in decimal
// or after "0x".
void FuzzIniFile(std::string_view input);

// Reads the input as the description of a plain TForm and of a registered
// form class with published fields and handlers: either the form is read,
// or EReadError (or the error of a Loaded) comes out and nothing of the
// reading is left on the form.
void FuzzFormDescription(std::string_view input);

// Imports the input as an exchange file into a fresh database: a result
// code or a documented error, and the database stays consistent.
void FuzzImport(std::string_view input);

}  // namespace lanx::fuzz
