// The menu's export and import: the dialogs, the exchange file, a language
// carried into a fresh database, cancelled dialogs and refused files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "IniFiles.h"

using namespace lanx;
using lanx::test::DemoTest;
using lanx::test::kSuffix;

namespace {

class Exchange : public DemoTest {
protected:
    // A language's code, settings and strings, as text.
    std::vector<std::vector<std::string>> LanguageRows(const std::string& display) const;
};

std::vector<std::vector<std::string>> Exchange::LanguageRows(const std::string& display) const {
    auto rows = Query("SELECT l.LLang, l.LRegion, e.* FROM \"LANXL.DB\" l JOIN \"LANXE.DB\" e ON e.LID = l.LID"
                      " WHERE l.LDisplay = ?",
                      {display});
    for (auto& r : rows) r.erase(r.begin() + 2);   // the settings row's LID
    for (auto& r : Query("SELECT s.SID, s.SText FROM \"LANXS.DB\" s JOIN \"LANXL.DB\" l ON l.LID = s.LID"
                         " WHERE l.LDisplay = ? ORDER BY s.SID",
                         {display}))
        rows.push_back(r);
    return rows;
}

// The current language goes out through the save dialog; in a database
// without translations the open dialog brings it back, the list is filled
// again, and choosing it shows every text it had.
TEST_F(Exchange, ExportThenImportIntoAFreshDatabase) {
    const std::string file = Dir.File("english");
    TForm1& form = Start();
    Choose("English (US)");
    Backend.AnswerDialog(file);
    Event([&] { form.Export1->Click(); });
    ASSERT_EQ(Backend.Dialogs.size(), 1u);
    EXPECT_TRUE(Backend.Dialogs[0].Save);
    EXPECT_EQ(Backend.Dialogs[0].Title, "Export language");
    EXPECT_EQ(Backend.Dialogs[0].Filter, "*.txt|*.txt|*.*|*.*");
    EXPECT_EQ(Backend.Dialogs[0].DefaultExt, "txt");
    ASSERT_TRUE(std::filesystem::exists(file + ".txt"));   // the default extension added
    {
        TIniFile ini(file + ".txt");
        EXPECT_EQ(ini.ReadString("Lang", "English (US)", ""), "en_US");
        EXPECT_EQ(ini.ReadString("Lang", "Deutsch", "<missing>"), "<missing>");
    }
    const auto captions = CaptionRows("English (US)");
    const auto language = LanguageRows("English (US)");
    App.Reset();

    Sql("DELETE FROM \"LANXC.DB\"; DELETE FROM \"LANXS.DB\"; DELETE FROM \"LANXE.DB\"; DELETE FROM \"LANXL.DB\";"
        "DELETE FROM \"LANXT.DB\"; DELETE FROM \"LANXN.DB\";");
    TForm1& fresh = Start();
    EXPECT_TRUE(ListEntries().empty());
    Backend.AnswerDialog(file + ".txt");
    Event([&] { fresh.Import1->Click(); });
    EXPECT_TRUE(Shown(true).empty());
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"English (US)"}));
    EXPECT_EQ(fresh.LANGlb->ItemIndex(), 0);   // the name remembered in DEVUDUDU.INI
    EXPECT_FALSE(Backend.Dialogs.back().Save);
    EXPECT_EQ(Backend.Dialogs.back().Filter, "*.txt|*.txt|*.*|*.*");
    EXPECT_EQ(Backend.Dialogs.back().DefaultExt, "txt");
    EXPECT_EQ(fresh.Caption(), "Form1");   // unchanged until a language is chosen
    EXPECT_EQ(CaptionRows("English (US)").size(), captions.size());
    EXPECT_EQ(LanguageRows("English (US)"), language);
    Choose("English (US)");
    ExpectTranslated(fresh, "English (US)", kSuffix);
}

TEST_F(Exchange, CancelledDialogsChangeNothing) {
    TForm1& form = Start();
    Choose("Français");
    Backend.CancelDialog();
    Event([&] { form.Export1->Click(); });
    Backend.CancelDialog();
    Event([&] { form.Import1->Click(); });
    ASSERT_EQ(Backend.Dialogs.size(), 2u);
    EXPECT_EQ(Backend.Dialogs[0].Title, "Exporter la langue");
    EXPECT_EQ(Backend.Dialogs[1].Title, "Importer des langues");
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
    EXPECT_EQ(ListEntries().size(), 4u);
    EXPECT_EQ(form.LANGlb->ItemIndex(), 3);
    EXPECT_TRUE(Backend.Messages.empty());
}

// Before a language has been chosen (or when the remembered name names no
// language) the export writes no file and says nothing.
TEST_F(Exchange, ExportWithoutAChosenLanguageWritesNothing) {
    for (const char* remembered : {"", "Klingon"}) {
        SCOPED_TRACE(remembered);
        if (*remembered) SetIniValue("LANXLang", remembered);
        TForm1& form = Start();
        const std::string file = Dir.File("out.txt");
        Backend.AnswerDialog(file);
        Event([&] { form.Export1->Click(); });
        EXPECT_EQ(Backend.Dialogs.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(Backend.Messages.empty());
        App.Reset();
        Backend.Dialogs.clear();
    }
}

// A file that the component rejects with an error: the default handler
// shows it and the list is not filled again (the language it added before
// the error is not listed).
TEST_F(Exchange, ImportErrorIsShownAndTheListStaysAsItWas) {
    const std::string file = Dir.File("bad.txt");
    std::ofstream(file) << "[Lang]\nItaliano=it_IT\n[it_IT.Strings]\nuno=Ciao\n";
    TForm1& form = Start();
    Backend.AnswerDialog(file);
    Event([&] { form.Import1->Click(); });
    EXPECT_EQ(Shown(true), (std::vector<std::string>{"'uno' ist kein gültiger Integerwert"}));
    EXPECT_EQ(ListEntries().size(), 4u);
    EXPECT_EQ(Query("SELECT LLang FROM \"LANXL.DB\" WHERE LDisplay = 'Italiano'").size(), 1u);
}

}  // namespace
