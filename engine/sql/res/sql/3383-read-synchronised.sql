SELECT vxFlag FROM %s WHERE vxMarq = ?
