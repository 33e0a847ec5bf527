[Document]
Headline=Club
Status=Show
Duplicates=1
From board=1
To board=2
Next board to duplimate=0
PrintOuts=0
Crypto key=0
Checksum=3
Duplicates 01=0
Board 01=fokfapmnnkpbcfibeooicpgahi022
Duplicates 02=0
Board 02=dcflcehpbpdgpjchkgcacdgbng020
