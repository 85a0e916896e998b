UPDATE %s SET %s = '000' || %s WHERE length(%s) = 6
