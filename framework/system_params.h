// The system's screen-saver flag, stand-in for SystemParametersInfoA with
// SPI_GETSCREENSAVEACTIVE / SPI_SETSCREENSAVEACTIVE. Under SDL the flag is SDL's screen-saver
// switch (SDL_IsScreenSaverEnabled, SDL_EnableScreenSaver, SDL_DisableScreenSaver); the
// framework sets SDL_HINT_VIDEO_ALLOW_SCREENSAVER to "1" before SDL's video starts, so the flag
// starts as the system has it rather than switched off by SDL. The flag lives as long as the
// process's SDL video; the user profile is never written (SPIF_UPDATEINIFILE is ignored).
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;  // pvParam: BOOL* receives the flag
inline constexpr UINT SPI_SETSCREENSAVEACTIVE = 0x0011;  // uiParam: the new flag
inline constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
inline constexpr UINT SPIF_SENDWININICHANGE = 0x0002;

// Returns TRUE on success; FALSE for other actions or a missing pvParam.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

namespace vorn::ws {
// The same flag as a function pair.
bool GetScreenSaverActive();
void SetScreenSaverActive(bool active);
}  // namespace vorn::ws
