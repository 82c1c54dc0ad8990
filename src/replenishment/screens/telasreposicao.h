#pragma once

// The replenishment menu entries: collection and the transfer to picking.
void RegistrarTelasReposicao();
