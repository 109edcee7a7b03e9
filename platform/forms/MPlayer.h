// A media player's control panel. Playing media is the backend's business;
// the model keeps the file and the buttons the user sees.
#pragma once

#include <string>

#include "Controls.h"

namespace lanx {

enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TButtonSet = TSet<TMPBtnType>;

class TMediaPlayer : public TCustomControl {
    LANX_CLASS(TMediaPlayer)
public:
    explicit TMediaPlayer(TComponent* owner);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name) { SetProp(FFileName, name, "FileName"); }
    bool AutoOpen() const { return FAutoOpen; }
    void SetAutoOpen(bool autoOpen) { FAutoOpen = autoOpen; }
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet buttons) { SetProp(FVisibleButtons, buttons, "VisibleButtons"); }

private:
    std::string FFileName;
    bool FAutoOpen = false;
    TButtonSet FVisibleButtons{btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject};
};

}  // namespace lanx
