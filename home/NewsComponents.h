#pragma once

// Makes the news components available to layouts.
void RegisterNewsComponents();
