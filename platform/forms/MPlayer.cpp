/*
 * Publishes a media panel's file name, auto-open flag and visible buttons, and gives a new panel
 * its starting bounds.
 */
#include "MPlayer.h"

namespace lanx {

LANX_REGISTER(TMediaPlayer, TCustomControl, b) {
    b.Property("AutoOpen", &TMediaPlayer::AutoOpen, &TMediaPlayer::SetAutoOpen);
    b.Property("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
    // The names follow the declaration order of TMPBtnType.
    b.Set("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons,
          {"btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"});
}

TMediaPlayer::TMediaPlayer(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 253, 30); }

}  // namespace lanx
