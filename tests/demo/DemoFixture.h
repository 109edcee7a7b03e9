// Test fixture for the demonstration program: a copy of the demo database in
// a fresh directory, named by an alias file of the test's own; that directory
// as the profile directory (DEVUDUDU.INI starts absent); a headless backend
// and a fresh application object. Helpers act as the user does, through the
// application's event dispatch, so an error goes to the default handler.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"

namespace lanx::test {

class DemoTest : public FormsTest {
protected:
    DemoTest();
    ~DemoTest() override;

    // ---- The database copy
    // Runs SQL on the copy (before or while the program runs).
    void Sql(const std::string& sql) { RunSql(Db, sql); }
    // Runs one statement on the copy with the values bound to its "?"s and
    // returns its rows, every column as text ("" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& sql,
                                                const std::vector<std::string>& values = {}) const;
    // One caption row: type name, component name, caption and hint.
    struct TCaptionRow {
        std::string Type, Name, Caption, Hint;
    };
    std::vector<TCaptionRow> CaptionRows(const std::string& display) const;
    // Deletes a language's caption row of a type and a name.
    void DeleteCaptionRow(const std::string& display, const std::string& type, const std::string& name);
    // The message text stored for a language, escapes unexpanded.
    std::string StoredString(const std::string& display, int id) const;

    // ---- DEVUDUDU.INI, section LANX
    std::string IniValue(const std::string& key) const;
    void SetIniValue(const std::string& key, const std::string& value);

    // ---- The program
    // Application->CreateForm(Form1), as the entry does.
    TForm1& Start();
    // Runs an action as one event of the message loop.
    void Event(const std::function<void()>& action) { App.DispatchEvent(action); }
    // Selects the list entry and double-clicks it.
    void Choose(const std::string& display);
    // What LANGlb lists.
    std::vector<std::string> ListEntries() const;
    // The texts of the message boxes that the program showed itself / that
    // the default exception handler showed.
    std::vector<std::string> Shown(bool exceptions) const;

    // ---- What the forms show
    // The component or field that a caption row is for on the form (the
    // form itself under "TForm" and its class name less the "T"; a field of
    // a table that the form holds under its field name), or nullptr.
    static TComponent* Target(TForm& form, const std::string& type, const std::string& name);
    // Expects the row's texts where the component shows them: a form's
    // caption (+ suffix), the caption and hint of labels, buttons, menu
    // items and the status panel, the hint of the list box and the grid, a
    // dialog's title, a field's column title and formats.
    static void ExpectShows(TForm& form, const TCaptionRow& row, const std::string& suffix);
    // ExpectShows for every caption row of the language that names a
    // component of this form (rows of the other form are passed over).
    void ExpectTranslated(TForm& form, const std::string& display, const std::string& suffix) const;
    // The same with the debug texts.
    static void ExpectDebugTexts(TForm& form, const std::string& type, const std::string& name);
    // What the user sees of a form that a translation can change, as (type
    // name, lookup name): the form, its controls but the date panel, its menu
    // items and dialogs, and the fields of its tables.
    static std::vector<std::pair<std::string, std::string>> Translatable(TForm& form);

    TTempDir Dir;
    std::string Db;
};

// The version suffix of the main form's caption.
inline const std::string kSuffix = " [1.1A00]";
// A stored message text as GetString gives it: a backslash and "n" become a
// carriage return, a backslash and "t" a tab (the demo uses no other escape).
std::string Expanded(const std::string& stored);

}  // namespace lanx::test
