#pragma once

// Makes the mini-game scenes' components available to layouts.
void RegisterGamesComponents();
