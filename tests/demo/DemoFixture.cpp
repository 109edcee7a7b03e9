/*
 * Sets up a private copy of the demo database with its own alias and profile settings, drives the
 * program's forms on it, and compares what they show with the stored texts. The constructor
 * prepares files and environment before any form exists; Start then creates the main form, which
 * Choose and ListEntries need. Query opens its own connection for each call, so the helpers built
 * on it see committed data independently of the forms' tables. For the comparisons, CaptionRows
 * supplies the expected texts, Target finds the object that a row names, and ExpectShows picks the
 * properties to check by the object's class.
 */
#include "DemoFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "IniFiles.h"
#include "SysUtils.h"

namespace lanx::test {

// Dir is declared before Db in the class and so is built first, which this initializer needs.
DemoTest::DemoTest() : Db(Dir.File("DEVUDUDU.db")) {
    std::filesystem::copy_file(LANX_DEMO_DB, Db);
    const std::string aliases = Dir.File("test-aliases.ini");
    // The temporary stream closes at the end of the statement, so the alias file is complete
    // before the environment points to it.
    std::ofstream(aliases) << "[DEVUDUDU]\nPATH=DEVUDUDU.db\n";
    setenv("LANX_ALIAS_FILE", aliases.c_str(), 1);
    setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
    LoadDefaultFormatSettings();
    Form1 = nullptr;
    Form2 = nullptr;
}

// App belongs to the base class and would otherwise outlive Dir, because a derived class's members
// are destroyed before its base.
DemoTest::~DemoTest() {
    App.Reset();   // the forms and their tables go before the directory does
    Form1 = nullptr;
}

std::vector<std::vector<std::string>> DemoTest::Query(const std::string& sql,
                                                      const std::vector<std::string>& values) const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Db.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + Db);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // The message is copied first because its memory belongs to the connection that is closed
        // next.
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(error + " in " + sql);
    }
    // SQLite numbers parameters from 1, the vector from 0. SQLITE_TRANSIENT makes SQLite keep its
    // own copy of each text.
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::vector<std::string>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // A NULL column gives a null pointer, from which a std::string must not be built.
            const auto* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // The loop ends on completion or on an error. The error text is taken before the statement and
    // connection are released, and thrown only afterwards, so nothing leaks.
    const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!error.empty()) throw std::runtime_error(error + " in " + sql);
    return rows;
}

std::vector<DemoTest::TCaptionRow> DemoTest::CaptionRows(const std::string& display) const {
    std::vector<TCaptionRow> rows;
    // The inner joins leave out caption rows whose language, type or name id has no match. The
    // order by ids keeps the result repeatable.
    for (auto& r : Query("SELECT t.TName, n.NName, c.CCaption, c.CHint FROM \"LANXC.DB\" c"
                         " JOIN \"LANXL.DB\" l ON l.LID = c.LID JOIN \"LANXT.DB\" t ON t.TID = c.TID"
                         " JOIN \"LANXN.DB\" n ON n.NID = c.NID WHERE l.LDisplay = ? ORDER BY c.TID, c.NID",
                         {display}))
        rows.push_back({r[0], r[1], r[2], r[3]});
    return rows;
}

// If one of the three names is unknown, its subquery gives NULL, the comparison matches nothing,
// and the call deletes no row without raising an error.
void DemoTest::DeleteCaptionRow(const std::string& display, const std::string& type, const std::string& name) {
    Query("DELETE FROM \"LANXC.DB\" WHERE LID = (SELECT LID FROM \"LANXL.DB\" WHERE LDisplay = ?)"
          " AND TID = (SELECT TID FROM \"LANXT.DB\" WHERE TName = ?)"
          " AND NID = (SELECT NID FROM \"LANXN.DB\" WHERE NName = ?)",
          {display, type, name});
}

std::string DemoTest::StoredString(const std::string& display, int id) const {
    auto rows = Query("SELECT s.SText FROM \"LANXS.DB\" s JOIN \"LANXL.DB\" l ON l.LID = s.LID"
                      " WHERE l.LDisplay = ? AND s.SID = ?",
                      {display, std::to_string(id)});
    // A missing row and an empty stored text give the same result, so callers cannot tell them
    // apart.
    return rows.empty() ? std::string() : rows[0][0];
}

std::string DemoTest::IniValue(const std::string& key) const {
    TIniFile ini("DEVUDUDU.INI");
    // The default is a visible marker, so a test can tell an absent key from one stored with an
    // empty value.
    return ini.ReadString("LANX", key, "<missing>");
}

void DemoTest::SetIniValue(const std::string& key, const std::string& value) {
    TIniFile ini("DEVUDUDU.INI");
    ini.WriteString("LANX", key, value);
    ini.UpdateFile();
}

TForm1& DemoTest::Start() {
    App.CreateForm(Form1);
    return *Form1;
}

void DemoTest::Choose(const std::string& display) {
    const int index = Form1->LANGlb->Items()->IndexOf(display);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the old
    // language.
    ASSERT_GE(index, 0) << display << " is not listed";
    // Selection and double-click run in one dispatched event, so an exception from either goes to
    // the application's handler and not to the test.
    Event([&] {
        Form1->LANGlb->SelectItem(index);
        Form1->LANGlb->DblClick();
    });
}

std::vector<std::string> DemoTest::ListEntries() const {
    std::vector<std::string> entries;
    const TStrings& items = *Form1->LANGlb->Items();
    for (int i = 0; i < items.Count(); ++i) entries.push_back(items.Strings(i));
    return entries;
}

std::vector<std::string> DemoTest::Shown(bool exceptions) const {
    std::vector<std::string> texts;
    for (const auto& m : Backend.Messages)
        if (m.IsException == exceptions) texts.push_back(m.Text);
    return texts;
}

}  // namespace lanx::test

namespace lanx::test {

std::string Expanded(const std::string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        // The increment inside the assignment consumes the letter after the backslash: the four
        // characters a, \, n, b become a, carriage return, b. A backslash at the end or before
        // another character is copied as it is.
        if (stored[i] == '\\' && i + 1 < stored.size() && (stored[i + 1] == 'n' || stored[i + 1] == 't')) {
            out += stored[++i] == 'n' ? '\r' : '\t';
        } else {
            out += stored[i];
        }
    }
    return out;
}

TComponent* DemoTest::Target(TForm& form, const std::string& type, const std::string& name) {
    if (type == "TForm") return form.ClassName().substr(1) == name ? &form : nullptr;
    // The first object with the name decides: if its class differs from the type, the result is
    // nullptr and no table field of that name is tried.
    if (TComponent* c = form.FindComponent(name)) return c->ClassName() == type ? c : nullptr;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        if (auto* table = dynamic_cast<TDataSet*>(form.Components(i))) {
            if (TField* f = table->FindField(name)) return f->ClassName() == type ? f : nullptr;
        }
    }
    return nullptr;
}

namespace {

// Takes the part before the first bar, and After takes the rest: "*****|Not translated" splits
// into "*****" and "Not translated". Without a bar both return the whole hint.
std::string Before(const std::string& hint) {
    const auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string After(const std::string& hint) {
    const auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

}  // namespace

void DemoTest::ExpectShows(TForm& form, const TCaptionRow& row, const std::string& suffix) {
    TComponent* c = Target(form, row.Type, row.Name);
    ASSERT_NE(c, nullptr) << row.Type << " " << row.Name;
    SCOPED_TRACE(row.Type + " " + row.Name);
    // The order of these branches matters. The form is recognised by its address, and the list box
    // and grid come before the general TControl branch, which would also demand a caption of them.
    if (c == &form) {
        EXPECT_EQ(form.Caption(), row.Caption + suffix);
    } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        EXPECT_EQ(item->Caption(), row.Caption);
        EXPECT_EQ(item->Hint(), row.Hint);
    } else if (auto* dialog = dynamic_cast<TOpenDialog*>(c)) {
        EXPECT_EQ(dialog->Title(), row.Caption);
    } else if (dynamic_cast<TListBox*>(c) || dynamic_cast<TDBGrid*>(c)) {
        EXPECT_EQ(static_cast<TControl*>(c)->Hint(), row.Hint);
    } else if (auto* control = dynamic_cast<TControl*>(c)) {
        EXPECT_EQ(control->Caption(), row.Caption);
        EXPECT_EQ(control->Hint(), row.Hint);
    } else if (auto* field = dynamic_cast<TField*>(c)) {
        EXPECT_EQ(field->DisplayLabel(), row.Caption);
        if (auto* b = dynamic_cast<TBooleanField*>(field)) {
            // A boolean field's two hint halves are its texts for true and false: "Yes|No" must
            // show as "Yes;No".
            EXPECT_EQ(b->DisplayValues(), Before(row.Hint) + ";" + After(row.Hint));
        } else if (auto* n = dynamic_cast<TNumericField*>(field)) {
            EXPECT_EQ(n->DisplayFormat(), Before(row.Hint));
            if (dynamic_cast<TCurrencyField*>(field)) {
                EXPECT_EQ(n->EditFormat(), After(row.Hint));
            }
        } else if (auto* d = dynamic_cast<TDateTimeField*>(field)) {
            EXPECT_EQ(d->DisplayFormat(), Before(row.Hint));
        }
        // The boolean field has used the second half for its display values already, so only other
        // fields are expected to take it as edit mask.
        if (!dynamic_cast<TBooleanField*>(field)) {
            EXPECT_EQ(field->EditMask(), After(row.Hint));
        }
    } else {
        ADD_FAILURE() << "no text of " << row.Type << " " << row.Name << " shows";
    }
}

void DemoTest::ExpectTranslated(TForm& form, const std::string& display, const std::string& suffix) const {
    int shown = 0;
    for (const auto& row : CaptionRows(display)) {
        if (!Target(form, row.Type, row.Name)) continue;
        ExpectShows(form, row, suffix);
        ++shown;
    }
    // Every row may be passed over, so without this count a form that no row names would pass
    // unchecked.
    EXPECT_GT(shown, 0) << "no caption row of " << display << " for " << form.Name();
}

void DemoTest::ExpectDebugTexts(TForm& form, const std::string& type, const std::string& name) {
    ExpectShows(form, {type, name, "*****", "*****|Not translated"}, "");
}

// Builds the pairs in the form that Target looks up, so each one can be compared directly with the
// type and name of a caption row.
std::vector<std::pair<std::string, std::string>> DemoTest::Translatable(TForm& form) {
    std::vector<std::pair<std::string, std::string>> keys{{"TForm", form.ClassName().substr(1)}};
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.Components(i);
        if (c->Name() == "Panel1") continue;         // shows the current record's date
        // This must come before the control test. A TForm2 created with the main form as owner is
        // among its components and would otherwise be listed as one of its controls.
        if (dynamic_cast<TForm*>(c)) continue;       // a form it owns is a form of its own
        if (dynamic_cast<TControl*>(c) || dynamic_cast<TMenuItem*>(c) || dynamic_cast<TOpenDialog*>(c))
            keys.emplace_back(c->ClassName(), c->Name());
        if (auto* table = dynamic_cast<TDataSet*>(c)) {
            for (int f = 0; f < table->FieldCount(); ++f)
                keys.emplace_back(table->Fields(f)->ClassName(), table->Fields(f)->FieldName());
        }
    }
    return keys;
}

}  // namespace lanx::test
