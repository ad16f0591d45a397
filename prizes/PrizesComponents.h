#pragma once

// Makes the prize and lottery-result components available to layouts.
void RegisterPrizesComponents();
