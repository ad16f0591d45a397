#pragma once

// Makes the login scene's components, its panels and the menu available to layouts.
void RegisterLoginComponents();
