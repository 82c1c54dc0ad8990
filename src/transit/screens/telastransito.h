#pragma once

// Registers the transit equipment screens in the main window's menu.
void RegistrarTelasTransito();
