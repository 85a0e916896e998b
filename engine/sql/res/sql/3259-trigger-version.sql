SELECT VX_TrigVersion FROM vxSysTable WHERE VX_Type = ?
