// Load: many component instances on one database in one process, and two
// processes importing into one database at the same time. Outcomes only:
// every translation right, no error, no row lost.
#include <algorithm>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

class Load : public LanxTest {};

// No language, type, name or settings row stands twice: the component
// keeps them unique, also when two processes add the same one at once.
void ExpectEachRowOnce(const std::string& db) {
    for (const char* sql : {R"(SELECT "LDisplay" FROM "LANXL.DB" GROUP BY "LDisplay" COLLATE NOCASE HAVING count(*) > 1)",
                            R"(SELECT "TName" FROM "LANXT.DB" GROUP BY "TName" HAVING count(*) > 1)",
                            R"(SELECT "NName" FROM "LANXN.DB" GROUP BY "NName" HAVING count(*) > 1)",
                            R"(SELECT "LID" FROM "LANXE.DB" GROUP BY "LID" HAVING count(*) > 1)"})
        EXPECT_EQ(Query(db, sql), Lines{}) << sql;
}

// Two processes import into the database at the same time: both end with
// 0, the database is whole and holds each row once.
void ImportAtOnce(const std::string& db, const std::string& first, const std::string& second) {
    TChild a({"import", db, first, "30000"});
    TChild b({"import", db, second, "30000"});
    EXPECT_EQ(a.ReadLine(), "0");
    EXPECT_EQ(b.ReadLine(), "0");
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), Lines{"ok"});
    ExpectEachRowOnce(db);
}

// 50 forms, each with a label, a button and its own component, on one
// database with two languages; each component translates its form 1,000
// times, the languages taking turns, while one of them changes a caption
// now and then: every walk shows the texts that the tables hold at its
// time.
TEST_F(Load, FiftyComponentsTranslateTheirFormsAThousandTimesEach) {
    const int32_t en = Rows().Language("English"), de = Rows().Language("Deutsch");
    const int32_t tForm = Rows().Type("TForm", 1), tLabel = Rows().Type("TLabel", 2), tButton = Rows().Type("TButton", 3);
    const int32_t nForm = Rows().Name("Form"), nLabel = Rows().Name("Label1"), nButton = Rows().Name("Button1");
    struct TTexts {
        std::string Form, Label, Hint, Date;
    };
    TTexts texts[2] = {{"Window", "Label", "Press", "dddd, mmmm d"}, {"Fenster", "Etikett", "Drücken", "dddd, d. mmmm"}};
    const int32_t ids[2] = {en, de};
    for (int l = 0; l < 2; ++l) {
        Rows().Caption(ids[l], tForm, nForm, texts[l].Form, "");
        Rows().Caption(ids[l], tLabel, nLabel, texts[l].Label, "");
        Rows().Caption(ids[l], tButton, nButton, "Button", texts[l].Hint);
        Sql(R"(INSERT INTO "LANXE.DB" ("LID", "LongDateFormat") VALUES ()" + std::to_string(ids[l]) + ", '" +
            texts[l].Date + "')");
    }
    const char* const names[2] = {"English", "Deutsch"};

    struct TInstance {
        std::unique_ptr<TForm> Form;
        TLabel* Label;
        TButton* Button;
        TTestLANX* Lanx;
    };
    std::vector<TInstance> instances;
    for (int i = 0; i < 50; ++i) {
        TInstance in{std::make_unique<TForm>(nullptr), nullptr, nullptr, nullptr};
        in.Label = new TLabel(in.Form.get());
        in.Label->SetName("Label1");
        in.Button = new TButton(in.Form.get());
        in.Button->SetName("Button1");
        in.Lanx = NewComponent(in.Form.get());
        ASSERT_TRUE(in.Lanx->OpenTables());
        instances.push_back(std::move(in));
    }

    int walks = 0, wrong = 0;
    std::string firstWrong;
    for (int round = 0; round < 1000; ++round) {
        if (round % 100 == 50) {
            texts[0].Label = "Label of round " + std::to_string(round);
            ASSERT_EQ(instances[round % 50].Lanx->AddCaption("English", "TLabel", "Label1", texts[0].Label, "", true), 0);
        }
        for (size_t i = 0; i < instances.size(); ++i) {
            TInstance& in = instances[i];
            const int l = static_cast<int>((round + i) % 2);
            // What SetLanguage does, without the INI file.
            ASSERT_TRUE(in.Lanx->LocateLanguage(names[l]));
            in.Lanx->ApplyLocale();
            in.Lanx->TranslateComponent(in.Form.get());
            ++walks;
            const TTexts& t = texts[l];
            if (in.Form->Caption() != t.Form || in.Label->Caption() != t.Label || in.Button->Hint() != t.Hint ||
                std::string(LongDateFormat) != t.Date) {
                if (wrong++ == 0)
                    firstWrong = "round " + std::to_string(round) + ", instance " + std::to_string(i) + ": " +
                                 in.Form->Caption() + " / " + in.Label->Caption() + " / " + in.Button->Hint();
            }
        }
    }
    EXPECT_EQ(walks, 50000);
    EXPECT_EQ(wrong, 0) << firstWrong;
    EXPECT_EQ(RowCount(Db, "LANXC.DB"), 6);
}

// Two processes import one language each into the same database at once.
// The files share most types and component names, so both add the same
// rows at the same time. Both imports end without error, each of those
// rows stands once, and each language exports again exactly what its file
// holds.
TEST_F(Load, TwoProcessesImportingAtOnceLoseNoRow) {
    std::vector<std::string> shared;
    for (int n = 0; n < 30; ++n) shared.push_back("Shared" + std::to_string(n));
    TLanguageFile files[2] = {{"Alpha", "al_AL", {}, 150}, {"Beta", "be_BE", {}, 150}};
    for (int f = 0; f < 2; ++f) {
        for (int t = 0; t < 6; ++t) {
            std::vector<std::string> names = shared;
            names.push_back(files[f].Display + "Only" + std::to_string(t));
            files[f].Captions.push_back({"TShared" + std::to_string(t), names});
        }
        files[f].Captions.push_back({"T" + files[f].Display, {"Own1", "Own2"}});
    }
    const std::string paths[2] = {Dir.File("alpha.ini"), Dir.File("beta.ini")};
    for (int f = 0; f < 2; ++f) WriteFile(paths[f], files[f].Text());

    ImportAtOnce(Db, paths[0], paths[1]);

    TComponent owner(nullptr);
    TTestLANX* c = NewComponent(&owner);
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(files[f].Display);
        const std::string out = Dir.File(files[f].Display + ".out");
        ASSERT_EQ(c->ExportToFile(files[f].Display, out), 0);
        // Entry by entry: section, key and value, whatever their order.
        auto entries = [&](const std::string& bytes) {
            Lines all;
            for (const auto& [section, lines] : Sections(bytes))
                if (section.rfind(files[f].Code + ".", 0) == 0)
                    for (const std::string& line : lines) all.push_back(section + "|" + line);
            std::sort(all.begin(), all.end());
            return all;
        };
        const Lines imported = entries(files[f].Text()), exported = entries(ReadFile(out));
        EXPECT_EQ(exported.size(), imported.size());
        EXPECT_EQ(exported, imported);
    }
}

// Two processes import the same file at once, a few times over: each row
// the file gives is stored once, both imports end without error, and the
// tables hold what one import alone gives.
TEST_F(Load, TwoProcessesImportingTheSameFileAtOnceStoreEachRowOnce) {
    std::string text = LargeLanguageFile("Gleich", "gl_GL").Text();
    text.replace(0, std::string("[Lang]\n").size(), "[Lang]\nAlpha=al_AL\nBeta=be_BE\nGamma=ga_GA\n");
    const std::string file = Dir.File("same.ini");
    WriteFile(file, text);
    const std::string alone = Dir.File("alone.db");
    CreateTranslationTables(alone, ".DB");
    {
        TComponent owner(nullptr);
        TTestLANX* c = NewComponent(&owner);
        c->SetDatabaseName(alone);
        ASSERT_EQ(c->ImportFromFile(file), 0);
    }
    auto sorted = [](Lines rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const Lines expected = sorted(Written(alone));

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string db = Dir.File("same" + std::to_string(round) + ".db");
        CreateTranslationTables(db, ".DB");
        ImportAtOnce(db, file, file);
        EXPECT_EQ(sorted(Written(db)), expected);
    }
}

}  // namespace
