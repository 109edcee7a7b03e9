// Fixture for the design-time settings: a designer root (a component in the
// designing state, so that a component created with it as owner is in the
// designer) and the shared settings file "QDLANX.INI" in the profile
// directory. The alias DEVUDUDU names the fixture's database.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../inifiles/IniTestFiles.h"   // Slurp, Spit: whole-file reads and writes
#include "LanxFixture.h"

namespace lanx::test {

class DesignTest : public LanxTest {
protected:
    void SetUp() override {
        LanxTest::SetUp();
        Designer.SetComponentStateFlag(csDesigning, true);
        Spit(Dir.File("aliases.ini"), "[DEVUDUDU]\nPATH=lanx.db\n");
        setenv("LANX_ALIAS_FILE", Dir.File("aliases.ini").c_str(), 1);
    }

    // A component placed on the designer: its designing flag is set.
    TTestLANX* Designed() { return new TTestLANX(&Designer); }

    std::string SettingsPath() const { return Dir.File("QDLANX.INI"); }
    bool SettingsExist() const { return std::filesystem::exists(SettingsPath()); }
    std::string Settings() const { return Slurp(SettingsPath()); }
    void SetSettings(const std::string& text) const { Spit(SettingsPath(), text); }

    TComponent Designer{nullptr};
};

}  // namespace lanx::test
