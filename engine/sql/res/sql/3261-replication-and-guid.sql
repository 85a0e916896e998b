SELECT coalesce(VX_Replication, 0), CAST(VX_LocalGUID AS varchar) FROM vxSysTable WHERE VX_Type = ?
