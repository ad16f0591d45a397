#pragma once

// Makes the fortune screens' components available to layouts.
void RegisterFortuneComponents();
