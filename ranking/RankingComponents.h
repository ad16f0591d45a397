#pragma once

// Makes the ranking's components available to layouts.
void RegisterRankingComponents();
