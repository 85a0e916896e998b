SELECT VX_FntExisteBase(?, NULL, ?)
