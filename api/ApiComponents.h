#pragma once

// Makes the server call components available to layouts ("Commons.Api.NewsApi", ...).
void RegisterApiComponents();
