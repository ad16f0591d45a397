#pragma once

// Registers the home screen's components under their layout names.
void RegisterHomeComponents();
