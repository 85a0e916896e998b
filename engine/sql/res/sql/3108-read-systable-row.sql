SELECT VX_Creator, VX_VodexVersion, VX_DescVersion, VX_Version FROM vxSysTable WHERE VX_Type = ?
