#pragma once

// Makes the app shell's components available to layouts.
void RegisterShellComponents();
