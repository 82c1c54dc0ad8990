/*
 * Declares the function that registers the collector picking screen for the menu.
 */
#pragma once

void RegistrarTelasSeparacao();
