#pragma once

// Makes every component of the engine and the game available to layouts.
void RegisterGameComponents();
