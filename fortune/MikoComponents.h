#pragma once

// Makes the shrine maiden's components available to layouts.
void RegisterMikoComponents();
